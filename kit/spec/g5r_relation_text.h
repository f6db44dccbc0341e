// The texts of a knowledgeware relation: its formula written with the
// inputs by name ("'Out' = 'A'+'B'"), whether its body only copies its
// first input, and the value text of a boolean parameter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every token of input i ("#", i in decimal, "_") of the body replaced by
// input text i, in one pass from left to right: text that was put in is
// never searched again, so an input named with a token cannot loop. The
// result is the output text, " = " and the replaced body.
std::u16string g5r_relation_formula_text(const std::u16string& output, const std::u16string& body,
                                         const std::vector<std::u16string>& inputs);

// Whether the relation's body is exactly "#1_ " and there is a first input
// whose value can be copied to the output.
bool g5r_relation_copies_first_input(const std::u16string& body, std::size_t inputCount);

// A boolean parameter's value text: "2" is "true", "1" "false"; any other
// text stays as it is.
std::u16string g5r_parameter_boolean_text(const std::u16string& value);
