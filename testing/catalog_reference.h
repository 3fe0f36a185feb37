// The catalog rebuild read literally, for the tests and the fuzz target to hold the real
// rebuild against: the 30 bytes at every byte position of a store decoded on their own.
#pragma once
#include <string>
#include <string_view>

#include "engine/entry_stores.h"
#include "engine/text_rules.h"

namespace engine {

// The catalog text (without its name line) that the rebuild makes from a store's bytes.
// Only a window that starts with byte A1 can start with "【", so only those are decoded.
inline std::u16string ReferenceCatalog(std::string_view store) {
  std::u16string catalog;
  for (size_t p = 1; p <= store.size(); ++p) {
    if (store[p - 1] != '\xA1') continue;
    const std::u16string window = DecodeGbk(store.substr(p - 1, 30));
    if (window.compare(0, 4, kEndMarker) != 0) continue;
    for (size_t i = 4; i < window.size() && i < 4 + 25; ++i) {
      catalog.push_back(window[i]);
      if (window[i] == u'】') {
        for (char digit : std::to_string(p + 12)) catalog.push_back(digit);
        break;
      }
    }
  }
  return catalog;
}

}  // namespace engine
