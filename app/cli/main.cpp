// sheenframe, the host program: a container for the controls, driven from
// the command line one command at a time.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli/command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return sf::app::RunHost(args, std::cout, std::cerr);
}
