#include "platform/ui/message_box.h"

#include <cstdio>

namespace posbench::ui {
MessageBoxPresenter* g_presenter = nullptr;

MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter) {
    MessageBoxPresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

}  // namespace posbench::ui

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    posbench::ui::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
    if (posbench::ui::g_presenter != nullptr) return posbench::ui::g_presenter->Present(request);
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return IDOK;
}
