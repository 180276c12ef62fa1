# Turns files into a C++ source of byte arrays, run by the build for
# sheen_embed_files (SheenEmbed.cmake):
#
#   cmake -DOUTPUT=x_data.cpp -DBASE=folder -DSHOWN=app/designer/page -DFUNCTION=Name
#         -DFILES="folder/a.html;folder/b.js" -P EmbedFiles.cmake
#
# Each array ends in a zero byte that the row leaves out, so that an empty
# file is an array too.
set(arrays "")
set(rows "")
set(index 0)
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH name "${BASE}" "${file}")
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr unsigned char kFile${index}[] = {${bytes}0x00};\n")
  string(APPEND rows "      {\"${name}\", Bytes(kFile${index}, sizeof kFile${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.new" "// Made by the build from ${SHOWN}/.
#include <span>
#include <string_view>

#include \"app/embedded_files.h\"

namespace sf::app {

namespace {

${arrays}
std::string_view Bytes(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

std::span<const EmbeddedFile> ${FUNCTION}() {
  static const EmbeddedFile kFiles[] = {
${rows}  };
  return kFiles;
}

}  // namespace sf::app
")
# Unchanged contents keep the old file, so that nothing rebuilds for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
