#pragma once
// Taking down a child page of the entry pages: it releases what it holds of
// the document first, then it is freed and the pointer left empty.

namespace kelvo::ui {

template <class Frame> void ReleaseFrame(Frame *&frame) {
  if (!frame)
    return;
  frame->Release();
  delete frame;
  frame = nullptr;
}

} // namespace kelvo::ui
