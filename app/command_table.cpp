// The table of commands and the dispatch from the command line to them.
#include <algorithm>
#include <array>
#include <exception>
#include <ostream>

#include "app/command.h"

namespace sf::app {

namespace {

constexpr std::array kCommands = {
    Command{"primitives", "[-o FILE.png]", "render the GDI primitives into a 640 x 400 picture", RunPrimitives},
    Command{"gradient",
            "--size WxH [--color1 C] [--color2 C] [--angle A] [--repetitions P] "
            "[--type normal|elliptical|rectangular|N] [--blend rgb|hsl|N] [--background C] [--brush C] -o FILE.png",
            "draw a Gradient made by the server into a W x H window; C is 0x + hex (an OLE_COLOR) or #RRGGBB",
            RunGradient},
    Command{"panel",
            "[--size WxH] [--design] [--container-scalemode N|none] [--load FILE] [--contain L,T,W,H[,hidden]]... "
            "[--events] "
            "[--set Name=Value | --call Method | --get Name | --click | --dblclick | --mouse-down X,Y[,B[,S]] | "
            "--mouse-move X,Y[,B[,S]] | --mouse-up X,Y[,B[,S]] | --drop X,Y,TEXT | --drag]... "
            "[--props] [--save FILE] [-o FILE.png]",
            "place a Sheenframe made by the server on a form, drive it by name and print, save or picture it",
            RunPanel},
    Command{"typelib", "[--idl]", "print the type library, readably or as IDL", RunTypelib},
    Command{"render", "FORM.json [-o FILE.png] [--design]",
            "load a form file, run its controls (in the designer with --design) and picture the form; "
            "-o defaults to the form's name with .png",
            RunRender},
    Command{"gallery", "[-o FILE.png]",
            "render the built-in gallery form, every look of the panel in one picture (out/gallery.png)", RunGallery},
    Command{"about", "[-o FILE.png] [--print]",
            "call About on a new panel and press OK once the dialog shows; -o pictures the dialog with its frame, "
            "--print prints its captions",
            RunAbout},
};

void PrintUsage(std::ostream& os) {
  os << "usage: sheenframe <command> [arguments]\n\ncommands:\n";
  for (const Command& c : kCommands) os << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
}

bool IsHelp(std::string_view arg) { return arg == "help" || arg == "-h" || arg == "--help"; }

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
  // An exact, case-sensitive match. The result points into the static table, so it stays valid for
  // the whole run.
  const auto* it = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return c.name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

int RunHost(Arguments args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return kExitUsage;
  }
  if (IsHelp(args[0])) {
    PrintUsage(out);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) {
    err << "sheenframe: unknown command '" << args[0] << "'\n";
    PrintUsage(err);
    return kExitUsage;
  }
  try {
    return command->run(args.subspan(1), out, err);
  } catch (const UsageError& e) {
    err << "sheenframe " << command->name << ": " << e.what() << "\nusage: sheenframe " << command->name << ' '
        << command->usage << '\n';
    return kExitUsage;
  } catch (const std::exception& e) {
    err << "sheenframe " << command->name << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace sf::app
