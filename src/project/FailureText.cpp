/*
 * Turns a failed Status into a sentence from the language catalogue. describeFailure tries, in
 * turn, an HTML page where a feed was expected, file failures, HTTP statuses and the kTexts table,
 * and falls back to the network-error entry. HTTP codes and errno values have sections and tables
 * of their own, each searched in order before a fallback by class or a generic text. Every lookup
 * passes its built-in text and fills %1 and %2 with numbers, paths or reasons.
 */
#include "project/FailureText.h"

#include <cerrno>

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

// Each kind of failure has its entry in "Failures"; the status's detail becomes %1, which only
// some texts show.
constexpr Text kTexts[] = {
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
    {Failure::tooManyAttributes, 17, "Un elemento tiene demasiados atributos"},
    {Failure::nestedTooDeep, 29,
     "El documento anida demasiados elementos: se ha leído hasta la línea %1"},
    {Failure::notOpml, 21, "No es una lista de suscripciones (OPML)"},
};

// An HTTP status in words, with its code for whoever looks it up.
struct HttpText {
  long code;  // 0: any other of the class below
  int entry;
  const char* builtIn;
};

// Searched before the class ranges below, so exact codes win: 404 gives entry 4, 418 entry 11, 599
// entry 7 and 302 entry 12.
constexpr HttpText kHttpTexts[] = {
    {400, 1, "Petición incorrecta (HTTP %1)"},
    {401, 2, "El servidor pide un usuario y una contraseña (HTTP %1)"},
    {403, 3, "Acceso denegado (HTTP %1)"},
    {404, 4, "No encontrado (HTTP %1)"},
    {410, 5, "Ya no existe (HTTP %1)"},
    {429, 6, "Demasiadas peticiones: el servidor pide esperar (HTTP %1)"},
    {500, 7, "Error del servidor (HTTP %1)"},
    {502, 8, "Pasarela incorrecta (HTTP %1)"},
    {503, 9, "Servicio no disponible (HTTP %1)"},
    {504, 10, "La pasarela no respondió a tiempo (HTTP %1)"},
};
constexpr std::string_view kHttpSection = "HttpStatus";

std::string describeHttpStatus(long code) {
  colLanguage& lang = objLanguage();
  const std::string number = std::to_string(code);
  for (const HttpText& t : kHttpTexts)
    if (t.code == code) return lang.searchItemValue(kHttpSection, t.entry, t.builtIn, {number});
  // A 5xx code not in the table reuses the text of 500.
  if (code >= 500 && code <= 599)
    return lang.searchItemValue(kHttpSection, 7, "Error del servidor (HTTP %1)", {number});
  if (code >= 400 && code <= 499)
    return lang.searchItemValue(kHttpSection, 11, "El servidor rechazó la petición (HTTP %1)",
                                {number});
  return lang.searchItemValue(kHttpSection, 12, "Respuesta inesperada del servidor (HTTP %1)",
                              {number});
}

// An HTML page where a feed was expected gets words of its own.
constexpr int kHtmlPageEntry = 16;
constexpr const char* kHtmlPage = "No es un canal de noticias: es una página HTML";

// The catalogue section of why a file could not be read or written.
constexpr std::string_view kFileSection = "FileFailures";

struct Reason {
  int error;
  int entry;
  const char* builtIn;
};

// Searched in order, first match wins; ENOSPC and EDQUOT share entry 1, EACCES and EPERM entry 3.
constexpr Reason kReasons[] = {
    {ENOSPC, 1, "el disco está lleno"},
    {EDQUOT, 1, "el disco está lleno"},
    {EROFS, 2, "la carpeta es de sólo lectura"},
    {EACCES, 3, "falta el permiso"},
    {EPERM, 3, "falta el permiso"},
    {EIO, 4, "error de entrada/salida del disco"},
    {ENOENT, 5, "el archivo o la carpeta no existe"},
};

// The reason of a file operation's failure by its errno; "" when unknown (0).
std::string fileReason(long error) {
  if (error == 0) return {};
  colLanguage& lang = objLanguage();
  for (const Reason& r : kReasons)
    if (r.error == error) return lang.searchItem(kFileSection, r.entry, r.builtIn);
  // An errno not in the table is shown by number, through entry 6.
  return lang.searchItemValue(kFileSection, 6, "error %1 del sistema", {std::to_string(error)});
}

// A file that could not be read or written, with the path and the reason.
std::string describeFileFailure(const Status& status) {
  const std::string reason = fileReason(status.detail());
  colLanguage& lang = objLanguage();
  // A failed write always names the path: entry 15 of "Failures" without a reason, entry 7 of
  // "FileFailures" with one.
  if (status.failure() == Failure::writeFailed) {
    if (reason.empty())
      return lang.searchItemValue(kSection, 15, "No se puede grabar el archivo %1",
                                  {status.text()});
    return lang.searchItemValue(kFileSection, 7, "No se puede grabar el archivo %1: %2",
                                {status.text(), reason});
  }
  // A read without a known reason or without a path gets the generic text, which names neither.
  if (reason.empty() || status.text().empty())
    return lang.searchItem(kSection, 1, "No se puede leer el archivo");
  return lang.searchItemValue(kFileSection, 8, "No se puede leer el archivo %1: %2",
                              {status.text(), reason});
}

}  // namespace

std::string describeFailure(const Status& status) {
  // Success gives an empty text, so callers show nothing.
  if (status.isOk()) return {};
  colLanguage& lang = objLanguage();
  // Checked before kTexts, which also lists notAFeed, so the HTML-page detail takes precedence.
  if (status.failure() == Failure::notAFeed && status.detail() == kNotAFeedHtmlPage)
    return lang.searchItem(kSection, kHtmlPageEntry, kHtmlPage);
  // missingFile takes the read branch of describeFileFailure, since only writeFailed is singled
  // out there.
  if (status.failure() == Failure::writeFailed || status.failure() == Failure::missingFile)
    return describeFileFailure(status);
  if (status.failure() == Failure::httpStatus) return describeHttpStatus(status.detail());
  for (const Text& t : kTexts) {
    if (t.failure != status.failure()) continue;
    return lang.searchItemValue(kSection, t.entry, t.builtIn, {std::to_string(status.detail())});
  }
  // Any failure matched by nothing above reads as a network error.
  return lang.searchItem(kSection, 10, "Error de red");
}

}  // namespace zp
