#pragma once
// The reader of user features (Kit_feat_user_feature): instances of
// user-defined features, composites core samples and bores, each read as a
// type name, a name and a list of named parameters (values, lengths,
// angles, texts and the geometry keys of outputs).

struct g5r_SpecObject;
struct Kit_feat_user_feature;

// By the object's catalogue and type: the reader of a user-defined feature,
// a core sample or a bore, with its result; 0 for any other object.
int g5r_feat_read_user_feature(const g5r_SpecObject* object, Kit_feat_user_feature& record);
// "UdfType", "MMAlias", the parameters named by their roles and the
// outputs' geometry keys. Always 1.
int g5r_feat_read_udf(const g5r_SpecObject* object, Kit_feat_user_feature& record);
// "Name", "Point", cut piece, offsets, thicknesses, the intersected plies
// and their total thickness. Always 1.
int g5r_feat_read_core_sample(const g5r_SpecObject* object, Kit_feat_user_feature& record);
// The alias and the parameters of "Para1" and "Para2": 1 when both lists
// were read, else 0 ("Para2" is read only after "Para1").
int g5r_feat_read_bore(const g5r_SpecObject* object, Kit_feat_user_feature& record);
// One parameter per link of the attribute: 0 when it is missing, else 1.
int g5r_feat_read_user_parameter_list(const g5r_SpecObject* object, const char* name,
                                      Kit_feat_user_feature& record);
