/*
 * Each handler appends its entry to the shared log before it runs the test's action, so the entry
 * is there even when that action throws.
 */
#include "tests/gui/probe_form.h"

#include "platform/graphics/colour.h"

ProbeForm::ProbeForm(const QString& name, const FormDesign& design) : TForm(design)
{
    setObjectName(name);
}

FormDesign ProbeForm::plainDesign()
{
    return {.caption = "Probe", .border = BorderStyle::Dialog, .place = {50, 50}, .clientSize = {200, 100}};
}

FormDesign ProbeForm::desktopDesign()
{
    return {.caption = "Desk",
            .border = BorderStyle::None,
            .clientSize = {300, 300},
            .colour = clBlack,
            .maximised = true,
            .stayOnTop = true};
}

void ProbeForm::FormCreate()
{
    log << "create:" + objectName();
    // Emptied before the call, so an action that throws or creates another probe does not run a
    // second time.
    if (auto action = std::exchange(nextCreate, nullptr)) action();
}

void ProbeForm::FormActivate()
{
    log << "activate:" + objectName();
    if (onActivate) onActivate();
}

void ProbeForm::FormClose()
{
    log << "close:" + objectName();
    if (onClose) onClose();
}
