// The designer's round trip on the gallery (960 x 916, 347 controls): a
// property change sent as PATCH /api/controls/NAME and the new picture
// fetched as GET /api/render.png, over the loopback from a designer served
// in this process, beside `sheenframe render` of the same form file (read,
// every control made and run, composed, written as PNG) in the same run.
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/designer/designer_server.h"
#include "bench/comparison.h"

namespace sf::bench {

namespace {

namespace fs = std::filesystem;

const fs::path kGallery = fs::path(SHEEN_EXAMPLES_DIR) / "gallery.json";
// The gallery's first gradient panel, the header across the top: its angle
// makes the panel draw its whole gradient again.
constexpr const char* kPanel = "Header";

fs::path Scratch() {
  fs::path folder = fs::temp_directory_path() / ("sheen-bench-designer-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

void RoundTrip(benchmark::State& state) {
  const fs::path folder = Scratch();
  fs::copy_file(kGallery, folder / "gallery.json", fs::copy_options::overwrite_existing);
  std::ostringstream warnings;
  auto server = std::make_unique<app::designer::DesignerServer>(
      app::designer::DesignerAddress{"127.0.0.1", 0}, app::designer::FormFolder(folder), "gallery.json",
      app::LoadForm((folder / "gallery.json").string(), warnings), true);
  server->Start();
  httplib::Client client("127.0.0.1", server->Port());
  client.set_default_headers({{"X-Sheenframe-Token", server->Token()}});
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  int angle = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    angle = (angle + 15) % 360;
    const std::string patch = "{\"properties\": {\"GradientAngle\": " + std::to_string(angle) + "}}";
    const httplib::Result changed =
        client.Patch((std::string("/api/controls/") + kPanel).c_str(), patch, "application/json");
    const httplib::Result picture = client.Get("/api/render.png?mode=design");
    if (!changed || changed->status != 200 || !picture || picture->status != 200) {
      state.SkipWithError("the designer did not answer");
      break;
    }
    bytes = picture->body.size();
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  server->Stop();
  server.reset();
  fs::remove_all(folder);
}

void RenderCommand(benchmark::State& state) {
  const fs::path folder = Scratch();
  const std::string picture = (folder / "gallery.png").string();
  const std::vector<std::string_view> args{"render", kGallery.c_str(), "-o", picture, "--design"};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (app::RunHost(args, out, err) != app::kExitOk) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  fs::remove_all(folder);
}

}  // namespace

void RegisterDesignerBenchmarks() {
  RegisterComparison("designer_roundtrip", kSheenframe, RoundTrip);
  RegisterComparison("designer_roundtrip", kRenderCommand, RenderCommand);
}

}  // namespace sf::bench
