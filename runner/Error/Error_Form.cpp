/*
 * Keeps the single error form, created on first demand and reused afterwards. A reset clears the
 * error flags and texts but keeps the form.
 */
#include "runner/Error/Error_Form.h"

#include "runner/Error/Error_Main.h"
#include "runtime/Code/ErrorState.h"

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
