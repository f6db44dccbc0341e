#include "kit/product/g5r_brep_reference_decoders.h"

std::u16string g5r_brep_decode_pair(const std::u16string&) { return {}; }
std::u16string g5r_brep_decode_pair_quiet(const std::u16string&) { return {}; }
std::u16string g5r_brep_decode_letter_int(const std::u16string&, int) { return {}; }
std::u16string g5r_hex_digit_text(int) { return {}; }
std::u16string g5r_decode_geometry_reference(const std::u16string&) { return {}; }
std::u16string g5r_decode_docroot_reference(const std::u16string&) { return {}; }
