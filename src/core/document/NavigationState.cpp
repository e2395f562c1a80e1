/*
 * Tracks the entry-page position as a top page plus one remembered section each for the Vivazova
 * and Personal pages, and derives the navigation step from them. The section setters clamp to
 * 1..4, and SetTopPage ignores pages outside kPageMyName..kPageMiscellaneous. NextStep and
 * PreviousStep move through sections, cross page boundaries, and then call RecomputeStep so step_
 * matches.
 */
#include "core/document/NavigationState.h"

#include "core/document/EntryNumbering.h"

namespace kelvo {

namespace {
int clampSection(int s) { return s < 1 ? 1 : (s > 4 ? 4 : s); }
} // namespace

void NavigationState::SetTopPage(int page) {
  if (page >= kPageMyName && page <= kPageMiscellaneous)
    topPage_ = page;
}

void NavigationState::SetVivazovaSection(int section) { vivazovaSection_ = clampSection(section); }
void NavigationState::SetPersonalSection(int section) { personalSection_ = clampSection(section); }

int NavigationState::CurrentSection() const {
  if (topPage_ == kPageVivazova)
    return vivazovaSection_;
  if (topPage_ == kPagePersonal)
    return personalSection_;
  return 1;
}

void NavigationState::SetCurrentSection(int section) {
  if (topPage_ == kPageVivazova)
    SetVivazovaSection(section);
  else if (topPage_ == kPagePersonal)
    SetPersonalSection(section);
}

void NavigationState::GoToStep(int step) {
  if (step == 1) {
    topPage_ = kPageMyName;
  } else if (step >= 2 && step <= 5) {
    topPage_ = kPageVivazova;
    vivazovaSection_ = step - 1;
  } else if (step >= 6 && step <= 9) {
    topPage_ = kPagePersonal;
    personalSection_ = step - 5;
  } else if (step == 10) {
    topPage_ = kPageMiscellaneous;
  } else {
    return;
  }
  step_ = step;
}

// Miscellaneous leaves step_ as it is, so a 10 set by GoToStep survives; e.g. Personal section 3
// gives 5 + 3 = 8.
void NavigationState::RecomputeStep() {
  switch (topPage_) {
  case kPageMyName:
    step_ = 1;
    break;
  case kPageVivazova:
    step_ = 1 + vivazovaSection_;
    break;
  case kPagePersonal:
    step_ = 5 + personalSection_;
    break;
  default:
    break;
  }
}

// Next stops at Personal section 4 and never reaches Miscellaneous; on Miscellaneous it only
// recomputes.
void NavigationState::NextStep() {
  if (topPage_ == kPageMyName) {
    topPage_ = kPageVivazova;
    vivazovaSection_ = 1;
  } else if (topPage_ == kPageVivazova) {
    if (vivazovaSection_ < 4) {
      ++vivazovaSection_;
    } else {
      topPage_ = kPagePersonal;
      personalSection_ = 1;
    }
  } else if (topPage_ == kPagePersonal && personalSection_ < 4) {
    ++personalSection_;
  }
  RecomputeStep();
}

// Back from My Name or Miscellaneous changes nothing; from Personal section 1 it returns to
// Vivazova section 4.
void NavigationState::PreviousStep() {
  if (topPage_ == kPageVivazova) {
    if (vivazovaSection_ > 1)
      --vivazovaSection_;
    else
      topPage_ = kPageMyName;
  } else if (topPage_ == kPagePersonal) {
    if (personalSection_ > 1) {
      --personalSection_;
    } else {
      topPage_ = kPageVivazova;
      vivazovaSection_ = 4;
    }
  }
  RecomputeStep();
}

} // namespace kelvo
