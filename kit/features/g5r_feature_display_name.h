// The name CATIA shows for a spec object in its feature tree: the
// user's alias, else the localised display name of its type with its
// instance number, with the special names of bodies, sets, reference planes
// and axes, sheet-metal features and parameters.
#pragma once

#include <map>
#include <string>

class g5r_TreeNode;
struct g5r_SpecObject;

// 0 and the name, or -1001 and an empty name for a null object or one that
// no rule can name. The node, when given, tells bodies and sets apart.
// Language 0 English, 1 French, 2 Italian (others English).
int g5r_feature_display_name(const g5r_SpecObject* object, std::u16string& name, g5r_TreeNode* node,
                             int language);

// The row of the fixed name table (English text) in a language; French and
// Italian rows that have no translation of their own give the English text.
std::u16string g5r_feature_fixed_name(const char16_t* english, int language);

// The display name of type `type` of a catalogue ("PartDesign.feat"...);
// empty when the dictionary has none.
std::u16string g5r_feature_type_display_name(const std::string& catalogue, int type, int language);

// The parameter display names of a language (1 French, 2 Italian, any
// other English), by late type name, into an emptied dictionary.
void g5r_load_language_dictionaries(int language);
// The dictionary, filled first in the language of the tree being built when
// g5r_feature_tree_init left it for later.
const std::map<std::u16string, std::u16string>& g5r_parameter_names();
// Each stores its language's 105 names into the current dictionary.
void g5r_param_names_fill_english();
void g5r_param_names_fill_french();
void g5r_param_names_fill_italian();
