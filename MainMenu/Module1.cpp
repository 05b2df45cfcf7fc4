#include "MainMenu/Module1.h"

VLTaker& CurrentUser()
{
    static VLTaker user;
    return user;
}

VLClass& CurrentClass()
{
    static VLClass cls;
    return cls;
}

// The test record joins these when the editor and the test panel arrive.
bool CurrentTestIsValid() { return false; }
int32_t CurrentTestID() { return 0; }
int32_t CurrentTestType() { return 0; }
