#include "project/FailureText.h"

#include "language/colLanguage.h"

namespace zp {
namespace {

// The catalogue section of the reasons.
constexpr std::string_view kSection = "Failures";

struct Text {
  Failure failure;
  int entry;
  const char* builtIn;
};

constexpr Text kTexts[] = {
    {Failure::missingFile, 1, "No se puede leer el archivo"},
    {Failure::httpStatus, 2, "HTTP %1"},
    {Failure::timedOut, 3, "Tiempo de espera agotado"},
    {Failure::refused, 4, "Conexión rechazada"},
    {Failure::hostNotFound, 5, "No se encuentra el servidor"},
    {Failure::tooLarge, 6, "Documento demasiado grande"},
    {Failure::certificate, 7, "Certificado rechazado"},
    {Failure::tooManyRedirects, 8, "Demasiadas redirecciones"},
    {Failure::cancelled, 9, "Cancelado"},
    {Failure::network, 10, "Error de red"},
    {Failure::empty, 11, "Documento vacío"},
    {Failure::notWellFormed, 12, "XML mal formado en la línea %1"},
    {Failure::notAFeed, 13, "No es un canal de noticias"},
    {Failure::contentError, 14, "Error al leer el contenido"},
    {Failure::writeFailed, 15, "No se puede grabar el archivo %1"},
    {Failure::tooManyAttributes, 17, "Un elemento tiene demasiados atributos"},
    {Failure::notOpml, 21, "No es una lista de suscripciones (OPML)"},
};

// An HTML page where a feed was expected gets words of its own.
constexpr int kHtmlPageEntry = 16;
constexpr const char* kHtmlPage = "No es un canal de noticias: es una página HTML";

}  // namespace

std::string describeFailure(const Status& status) {
  if (status.isOk()) return {};
  colLanguage& lang = objLanguage();
  if (status.failure() == Failure::notAFeed && status.detail() == kNotAFeedHtmlPage)
    return lang.searchItem(kSection, kHtmlPageEntry, kHtmlPage);
  for (const Text& t : kTexts) {
    if (t.failure != status.failure()) continue;
    std::string value =
        status.failure() == Failure::writeFailed ? status.text() : std::to_string(status.detail());
    return lang.searchItemValue(kSection, t.entry, t.builtIn, {value});
  }
  return lang.searchItem(kSection, 10, "Error de red");
}

}  // namespace zp
