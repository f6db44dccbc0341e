#pragma once
// The listing of a product's kinematics once its document is read: each
// mechanism with its fixed part, joints (their parts, connectors and the
// geometry those point to, or why they point to none), commands and laws,
// then the assembly constraints the joints stand on.

#include <cstdio>

// Asks the session's readers for the kinematics of the products they read.
void ProbeReadKinematics();

// The listing of the current kinematics object; nothing without one.
void PrintKinematics(std::FILE* out);
