/*
 * Compares header names with ASCII letters folded to lower case, so "ETag" and "etag" are one key
 * in the map.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>

namespace paso {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

}  // namespace paso
