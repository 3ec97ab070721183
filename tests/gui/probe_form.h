#pragma once

#include "platform/app/form.h"

#include <QStringList>
#include <functional>

// A window that records its handlers in a shared log ("create:A", "activate:A", "close:A") and
// runs what a test asks inside them, failures included.
class ProbeForm : public TForm {
public:
    static inline QStringList log;
    // Runs inside the creation handler of the next probe created; cleared once used.
    static inline std::function<void()> nextCreate;

    explicit ProbeForm(const QString& name = QStringLiteral("P"), const FormDesign& design = plainDesign());
    static FormDesign plainDesign();
    static FormDesign desktopDesign();

    std::function<void()> onActivate;
    std::function<void()> onClose;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
};

// Probes made by TApplication::CreateForm, which builds windows with their default constructor.
template <char Name> struct NamedProbe : ProbeForm {
    NamedProbe() : ProbeForm(QString(QChar(Name)), Name == 'D' ? desktopDesign() : plainDesign()) {}
};
