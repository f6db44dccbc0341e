#pragma once
// Hands the annotation builders of the folders above the annotation engine
// to its dispatcher. Run before any annotation is read; running it again
// changes nothing.
void g5r_register_annotation_builders();
