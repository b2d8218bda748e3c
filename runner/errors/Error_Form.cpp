/*
 * Keeps one error record for the process; a reset drops its borrowed text pointer without freeing
 * the characters.
 */
#include "runner/errors/Error_Form.h"

#include "runner/errors/Error_Main.h"
#include "runtime/code/ErrorState.h"

ErrorForm* g_pErrorForm = nullptr;

void ErrorForm_Create()
{
    if (g_pErrorForm == nullptr)
        g_pErrorForm = new ErrorForm;
}

void ErrorForm_Reset()
{
    g_ErrorShown = 0;
    g_ErrorQuitting = 0;
    Error_FreeLastText();
    if (g_pErrorForm != nullptr)
        g_pErrorForm->text = nullptr;
}
