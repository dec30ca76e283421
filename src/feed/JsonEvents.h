#pragma once
// nlohmann's SAX interface reduced to what a reader that builds values needs:
// a value, the start of an object or array (given as an empty one), its end,
// and the key of the next member. Events of the binary formats never come
// from JSON text.
#include <nlohmann/json.hpp>
#include <string>

namespace zp {

class JsonEvents : public nlohmann::json_sax<nlohmann::json> {
 public:
  using json = nlohmann::json;

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

 protected:
  // Each returns false to stop the reading.
  virtual bool put(json&& value) = 0;
  virtual bool open(json&& container) = 0;
  virtual bool close() = 0;
};

}  // namespace zp
