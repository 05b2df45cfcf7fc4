#pragma once
// Veltora's program-wide objects and the general routines that several windows use.
#include "common/VLClass.h"
#include "common/VLTaker.h"

// The logged-in user, created on first use and kept for the whole run.
VLTaker& CurrentUser();
// The class of the test open in the editor or shown in the test panel.
VLClass& CurrentClass();

// The test open in the editor or shown in the test panel: until the test record is
// wired in, what the tree needs of it to reselect its node after a rebuild.
bool CurrentTestIsValid();
int32_t CurrentTestID();
int32_t CurrentTestType();   // 3 for a question-bank subject

