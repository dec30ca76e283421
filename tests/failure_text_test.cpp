// Failures as the user reads them.
#include <gtest/gtest.h>

#include "project/FailureText.h"

namespace zp {
namespace {

// An HTTP status in words, its code kept for whoever looks it up.
TEST(FailureText, HttpStatusesInWords) {
  const struct {
    long code;
    const char* text;
  } cases[] = {
      {404, "No encontrado (HTTP 404)"},
      {410, "Ya no existe (HTTP 410)"},
      {503, "Servicio no disponible (HTTP 503)"},
      {418, "El servidor rechazó la petición (HTTP 418)"},  // another refusal
      {599, "Error del servidor (HTTP 599)"},               // another server error
      {302, "Respuesta inesperada del servidor (HTTP 302)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describeFailure(Status(Failure::httpStatus, c.code)), c.text) << c.code;
}

}  // namespace
}  // namespace zp
