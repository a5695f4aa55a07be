#pragma once
// Records every message box instead of showing it and answers OK, in place of the
// presenter while the object lives.
#include <vector>

#include "platform/ui/message_box.h"

namespace posbench::testing {

class RecordingBoxes : public posbench::ui::MessageBoxPresenter {
  public:
    int Present(const posbench::ui::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return IDOK;
    }

    std::vector<posbench::ui::MessageBoxRequest> boxes;

  private:
    posbench::ui::ScopedMessageBoxPresenter installed_{*this};
};

}  // namespace posbench::testing
