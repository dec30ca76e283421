/*
 * Builds the help, version and refusal texts of both programs from the catalogue's "CommandLine"
 * section. Each line is looked up by number together with its built-in text, and %1 and %2 are
 * filled from the values given. usageText switches the usage, option and exit-status lines between
 * the window and the companion. answerCommandLine prints the text matching the parsed action and
 * returns the exit status, or -1 so that the caller goes on to run.
 */
#include "project/CommandLineHelp.h"

#include <ostream>

#include "language/colLanguage.h"

namespace zp {
namespace {

constexpr const char* kSection = "CommandLine";

// Every line ends in a line break, so the texts join by plain concatenation.
std::string line(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return objLanguage().searchItemValue(kSection, id, builtIn, values) + "\n";
}

// Lines below a heading; the catalogue's values lose their leading blanks.
std::string item(int id, const char* builtIn) { return "  " + line(id, builtIn); }

std::string tryHelp(const std::string& name) {
  return line(22, "Pruebe «%1 --help» para más información.", {name});
}

// Entry numbers need not follow the order shown: search is entry 31 yet comes after entry 9.
std::string companionCommands() {
  return line(2, "Órdenes:") +
         item(3,
              "tree                 el proyecto en árbol: tipo, título, dirección y clave "
              "por línea") +
         item(4,
              "parse ORIGEN         un canal (ruta, dirección file:// o http(s)://) leído "
              "como lo lee un canal, en JSON") +
         item(5, "refresh              actualiza una vez cada canal del proyecto") +
         item(6,
              "page CLAVE           escribe la página de noticias de un elemento o una "
              "noticia en tempRSS.html") +
         item(7, "discover DIRECCIÓN   los canales que anuncia una página web, uno por línea") +
         item(8,
              "import-opml ARCHIVO [CLAVE-CARPETA]  añade las suscripciones de un archivo "
              "OPML") +
         item(9,
              "export-opml [ARCHIVO]  las suscripciones en OPML (en la salida estándar sin "
              "ARCHIVO)") +
         item(31,
              "search CONSULTA [--scope CLAVE] [--json]  busca en todas las noticias guardadas "
              "(o en los canales de CLAVE): título, canal, fecha y clave por línea, o JSON");
}

}  // namespace

std::string usageText(Program program, const std::string& name) {
  const bool window = program == Program::window;
  // The window opens with entries 23 and 24, usage and description; the companion with entry 1 and
  // its list of commands.
  std::string text =
      window ? line(23, "Uso: %1 [OPCIÓN]... [DIRECCIÓN]", {name}) +
                   line(24,
                        "Abre el lector de noticias. Con una DIRECCIÓN (feed:, feeds:, "
                        "http://, https://, file:// o un archivo de canal) abre con ella el "
                        "diálogo de nuevo canal, en la ventana abierta si la hay.")
             : line(1, "Uso: %1 [OPCIÓN]... ORDEN [ARGUMENTO]...", {name}) + companionCommands();
  text += line(10, "Opciones:");
  text += item(11, "--data CARPETA  usa CARPETA como carpeta de datos");
  // --refresh-all is listed only for the window.
  if (window)
    text += item(25,
                 "--refresh-all   actualiza ahora todos los canales (también en la ventana "
                 "abierta)");
  text += item(12, "--help          muestra esta ayuda y termina");
  text += item(13, "--version       muestra la versión y termina");
  text += line(14, "Estado de salida:");
  // Statuses 0 and 1 differ per program; 2 is shared and equals kWrongCommandLine, which
  // answerCommandLine returns on a refusal; 3 is the companion's alone.
  if (window) {
    text += item(26, "0  la ventana se cerró, o la ventana abierta recibió la petición");
    text += item(27, "1  la ventana no pudo abrirse");
  } else {
    text += item(15, "0  hecho");
    text += item(16, "1  la orden falló (no se pudo leer o escribir el proyecto o un canal)");
  }
  text += item(17, "2  la línea de órdenes no es válida");
  if (!window) text += item(18, "3  la ventana u otra orden está usando la carpeta de datos");
  return text;
}

// ZP_VERSION joins the literal " " at compile time, giving name, a blank, the version and a line
// break.
std::string versionText(const std::string& name) { return name + " " ZP_VERSION "\n"; }

std::string refusalText(const std::string& name, const CommandLine& cmd) {
  std::string why;
  // A refusal of kind none reads like an unknown option; every case ends with the pointer to
  // --help.
  switch (cmd.refusal) {
    case CommandLine::Refusal::missingValue:
      why = line(20, "%1: la opción «%2» necesita un valor", {name, cmd.refused});
      break;
    case CommandLine::Refusal::tooManyArguments:
      why = line(21, "%1: argumento de más «%2»", {name, cmd.refused});
      break;
    case CommandLine::Refusal::notAnAddress:
      why = line(28, "%1: «%2» no es la dirección de un canal ni un archivo", {name, cmd.refused});
      break;
    case CommandLine::Refusal::unknownOption:
    case CommandLine::Refusal::none:
      why = line(19, "%1: opción desconocida «%2»", {name, cmd.refused});
      break;
  }
  return why + tryHelp(name);
}

// Inside, the parameter named line hides the line() helper of this file.
int answerCommandLine(const CommandLine& line, Program program, const std::string& name,
                      const std::string& moreVersion, std::ostream& out, std::ostream& err) {
  switch (line.action) {
    case CommandLine::Action::help:
      out << usageText(program, name);
      return 0;
    case CommandLine::Action::version:
      // moreVersion is written as given, so it must carry its own line breaks.
      out << versionText(name) << moreVersion;
      return 0;
    case CommandLine::Action::refused:
      err << refusalText(name, line);
      return kWrongCommandLine;
    case CommandLine::Action::run:
      break;
  }
  // Only Action::run reaches here; -1 tells the caller to carry on.
  return -1;
}

std::string unknownCommandText(const std::string& name, const std::string& command) {
  // An empty command means none was given, answered with entry 29 rather than 30.
  if (command.empty()) return line(29, "%1: falta la orden", {name}) + tryHelp(name);
  return line(30, "%1: orden desconocida o argumentos incorrectos «%2»", {name, command}) +
         tryHelp(name);
}

}  // namespace zp
