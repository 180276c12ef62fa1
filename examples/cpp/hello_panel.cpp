// The manual's example of a host in C++ (docs/library.md): a gradient panel on a new form,
// written as hello.png and saved as hello.json. It is built and run with
// the tests, and against an installed Sheenframe (find_package and
// pkg-config) by continuous integration, so the manual stays true.
#include <sheenframe/sheenframe.h>

#include <exception>
#include <iostream>

int main() try {
  sheenframe::Form form = sheenframe::Form::New(200, 60, "Hello");
  // Initialize, InitProperties, Resize and Show, as a designer places a new
  // control; its position and size in pixels.
  sheenframe::Control panel = form.Add("Sheenframe", "Greeting", 0, 0, 200, 60);
  // Properties by name: typed, or as text in any spelling a form file takes.
  panel.Set("Style", sheenframe::sfsGradient);
  panel.Set("GradientColor1", sheenframe::Color::FromRgb(255, 128, 0));  // orange
  panel.Set("GradientColor2", "#0080FF");
  panel.Set("Caption", "Hello from C++");
  panel.Set("CaptionStyle", "DropShadow");
  std::cout << "Style = " << panel.Text("Style") << ", GradientColor1 = " << panel.Text("GradientColor1") << '\n';
  // The pixels, for a texture or a window of another toolkit, and a file.
  const sheenframe::Image picture = form.Render();
  std::cout << picture.width << " x " << picture.height << ", the top-left pixel 0x" << std::hex << picture.At(2, 2)
            << std::dec << '\n';
  form.WritePng("hello.png");
  form.Save("hello.json");  // readable: "Style": "sfsGradient", "GradientColor1": "#FF8000", ...
  std::cout << "hello.png, hello.json (Sheenframe " << sheenframe::kVersion << ")\n";
} catch (const sheenframe::Error& e) {
  // A server that is not found, a value the put refuses with an error, a
  // file that cannot be written: its number (0 when none) and text.
  std::cerr << "hello_panel: " << e.what() << '\n';
  return 1;
}
