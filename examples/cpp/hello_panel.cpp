// The README's example of a host in C++: a gradient panel written as
// hello.png. It is built and run with the tests, and against an installed
// Sheenframe (find_package and pkg-config) by continuous integration, so
// the README stays true.
#include <sheenframe/sheenframe.h>

#include <exception>
#include <iostream>
#include <stdexcept>

int main() try {
  const sf::ServerLibrary server;  // libsheenframe.so, found beside the Sheenframe library
  const auto form = sf::runtime::ContainerForm::Create(200, 60);
  const sf::Ref<sf::DispatchObject> panel = server.CreateInstance("Sheenframe");
  // Initialize, InitProperties, Resize and Show, as a designer places a new control.
  sf::runtime::ControlSite& site = form->PlaceNew(panel, "Sheenframe1", {0, 0});
  // Position and size through the extender, in the form's scale (twips).
  sf::PutProperty(site.Extender().get(), "Width", 200 * 15.0f);
  sf::PutProperty(site.Extender().get(), "Height", 60 * 15.0f);
  // Properties by name, as a script sets them.
  sf::PutProperty(panel.get(), "Style", 1);                                // sfsGradient
  sf::PutProperty(panel.get(), "GradientColor1", sf::OleColor(0xFF8000));  // 0x00BBGGRR
  sf::PutProperty(panel.get(), "GradientColor2", sf::OleColor(0x0080FF));
  sf::PutProperty(panel.get(), "Caption", "Hello from C++");
  sf::PutProperty(panel.get(), "CaptionStyle", 5);  // sfcDropShadow
  const bool written = sf::WritePng("hello.png", form->Image());
  form->Unload();  // Hide and Terminate, before the server goes
  if (!written) throw std::runtime_error("cannot write hello.png");
  std::cout << "hello.png (Sheenframe " << sf::kVersion << ")\n";
} catch (const std::exception& e) {
  // A server that is not found, a failing put (sf::AutomationError): a
  // message, not an abort.
  std::cerr << "hello_panel: " << e.what() << '\n';
  return 1;
}
