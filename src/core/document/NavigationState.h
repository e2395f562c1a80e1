#pragma once
// Where the entry pages stand: the top page, the section each of the
// Vivazova and Personal pages remembers, and the navigation step derived from
// them (1 My Name; 2..5 Vivazova sections; 6..9 Personal sections; 10 the
// notepad). Kept for the whole run, never stored.

namespace kelvo {

class NavigationState {
public:
  int TopPage() const { return topPage_; }
  int VivazovaSection() const { return vivazovaSection_; }
  int PersonalSection() const { return personalSection_; }
  int Step() const { return step_; }

  void SetTopPage(int page);
  void SetVivazovaSection(int section);
  void SetPersonalSection(int section);
  // The section of the current top page (1 on My Name and Miscellaneous).
  int CurrentSection() const;
  void SetCurrentSection(int section);
  void SetStep(int step) { step_ = step; }
  // Sets page and section from a navigation step (1..10); other steps do nothing.
  void GoToStep(int step);
  // Recomputes the step from the page and section (unchanged on Miscellaneous).
  void RecomputeStep();

  // Next and Back of the design page. Both recompute the step.
  void NextStep();
  void PreviousStep();

private:
  int topPage_ = 1;
  int vivazovaSection_ = 1;
  int personalSection_ = 1;
  int step_ = 1;
};

} // namespace kelvo
