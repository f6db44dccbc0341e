// Kit texts as narrow strings, and narrow text made fit to be written out.
#pragma once

#include <string>
#include <string_view>

#include "kit/base/kit_string.h"

class CCat5TreeItem;

// A null text reads as empty. The bytes a document held are kept as they
// were, valid UTF-8 or not (file names are bytes).
inline std::string cat5_Text(const Kit_string& text) { return text.Utf8(); }

// The text as valid UTF-8: each byte that starts no whole, shortest-form
// sequence of a scalar value becomes U+FFFD. `replaced`, when given, counts
// those bytes.
std::string cat5_ValidUtf8(std::string_view bytes, int* replaced = nullptr);

// A name or value from the document as the host keeps it (valid UTF-8); one
// that needed replacements is said in the log as `what` "<text>"`where`.
std::string cat5_ShownText(const std::string& text, const std::string& what,
                           const std::string& where = std::string());

// Every name and parameter of a tree, before it is written out, as
// cat5_ShownText makes it; each item changed is said once.
void cat5_MakeTreeTextValid(CCat5TreeItem& root);
