/*
 * Turns a Failure into the numeric result code of a channel load, into a short name for files and
 * logs, and a name back into a Failure. Both name lookups scan the one table kNames in order.
 */
#include "base/Status.h"

namespace zp {
namespace {

struct Named {
  Failure failure;
  std::string_view name;
};

// Every Failure appears once with a distinct name, so failureFromName(failureName(f)) gives back f
// for each of them.
constexpr Named kNames[] = {
    {Failure::none, "ok"},
    {Failure::missingFile, "missing-file"},
    {Failure::httpStatus, "http"},
    {Failure::timedOut, "timeout"},
    {Failure::refused, "refused"},
    {Failure::hostNotFound, "host-not-found"},
    {Failure::tooLarge, "too-large"},
    {Failure::certificate, "certificate"},
    {Failure::tooManyRedirects, "redirects"},
    {Failure::cancelled, "cancelled"},
    {Failure::network, "network"},
    {Failure::empty, "empty"},
    {Failure::notWellFormed, "not-well-formed"},
    {Failure::notAFeed, "not-a-feed"},
    {Failure::contentError, "content-error"},
    {Failure::tooManyAttributes, "too-many-attributes"},
    {Failure::nestedTooDeep, "nested-too-deep"},
    {Failure::notOpml, "not-opml"},
    {Failure::writeFailed, "write-failed"},
};

}  // namespace

int Status::resultCode() const {
  switch (failure_) {
    case Failure::none:
      return 0;
    case Failure::notWellFormed:
      return 2;
    case Failure::notAFeed:
    case Failure::contentError:
    case Failure::tooManyAttributes:
    case Failure::nestedTooDeep:
    case Failure::notOpml:
    case Failure::writeFailed:
      return 3;
    // Covers missingFile through empty, the failures where nothing was fetched.
    default:
      return 1;
  }
}

std::string_view failureName(Failure failure) {
  for (const Named& n : kNames)
    if (n.failure == failure) return n.name;
  // Reached only for a Failure absent from kNames; it is then named like a network failure.
  return "network";
}

Failure failureFromName(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return n.failure;
  return Failure::network;
}

}  // namespace zp
