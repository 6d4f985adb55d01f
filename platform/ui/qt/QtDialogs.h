#pragma once
// The real message and input boxes: modal Qt dialogs with the buttons and icon the style asks for.
#include "platform/seams/Dialogs.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/LinePrompt.h"

#include <string>

namespace platform::ui::qt {

class QtBinding;

// Each opens over the window the binding names when it is asked (QtBinding::boxOwner), and
// when it closes leaves that window to the next one of the same handler.
class QtDialogs final : public platform::Dialogs {
public:
    explicit QtDialogs(QtBinding& binding) : m_binding(binding) {}
    int msgBox(const std::string& prompt, int style, const std::string& title) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;

private:
    QtBinding& m_binding;
};

// The real one-line question: a small modal box with the edit box, OK and Cancel.
class QtLinePrompt final : public platform::ui::LinePrompt {
public:
    explicit QtLinePrompt(QtBinding& binding) : m_binding(binding) {}
    std::optional<std::string> ask(const std::string& title, const std::string& prompt,
                                   const std::string& text) override;

private:
    QtBinding& m_binding;
};

// The common dialog's "Text|pattern|..." filter as the lines Qt's file dialog shows, ";;" between.
std::string fileDialogFilter(const std::string& filter);

// The real file-open dialog of the common dialog control.
class QtFilePicker final : public platform::ui::FilePicker {
public:
    explicit QtFilePicker(QtBinding& binding) : m_binding(binding) {}
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& initialFolder) override;

private:
    QtBinding& m_binding;
};

} // namespace platform::ui::qt
