#pragma once
// Records every message box instead of showing it and answers OK. Installed for the
// lifetime of the object.
#include <vector>

#include "platform/ui/message_box.h"

class RecordingPresenter : public posbench::ui::MessageBoxPresenter {
  public:
    RecordingPresenter() : m_previous(posbench::ui::SetMessageBoxPresenter(this)) {}
    ~RecordingPresenter() override { posbench::ui::SetMessageBoxPresenter(m_previous); }

    int Present(const posbench::ui::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return IDOK;
    }

    std::vector<posbench::ui::MessageBoxRequest> boxes;

  private:
    posbench::ui::MessageBoxPresenter* m_previous;
};
