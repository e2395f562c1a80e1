#pragma once
// The numbered text table: every text the user sees, looked up by number,
// with "<#n>" macros expanded, and the country list of the address pages.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

class TLang {
public:
  // Fills the lists from the built-in rows. Called once after construction.
  void LoadBuiltInTable();
  // Fills the lists from the given rows instead: text rows "number=text" and
  // country rows "number=name", each in table order, as UTF-8.
  // LoadBuiltInTable uses it.
  void LoadRows(std::vector<std::string> textRows, const std::vector<std::string> &countryRows);

  // The text of a number with its macros expanded; empty when there is no row.
  std::string GetText(int number) const;
  // Replaces every "<#n>" macro of a text.
  std::string ExpandMacros(const std::string &text) const;

  std::string CountryName(int index) const;
  std::string CountryCode(int index) const;
  int CountryIndex(int countryNumber) const;
  int DefaultCountryIndex() const { return defaultCountryIndex_; }
  int CountryCount() const { return static_cast<int>(countries_.size()); }

  // Where macros -1 and -2 take the signed-in user name from (the name as
  // typed; empty when nobody is signed in).
  void SetUserNameSource(std::function<std::string()> source) { userName_ = std::move(source); }

private:
  // What one expansion may still do; shared by the nested expansions of one
  // call so that a row referring to itself (or a user name holding a macro)
  // cannot run without end.
  struct Budget {
    int replacements;
  };

  std::string rawText(int number) const;
  std::string expand(const std::string &text, int depth, Budget &budget) const;
  std::string replacementFor(const std::string &piece, int depth, Budget &budget) const;
  std::string userName() const;

  std::vector<std::string> rows_;       // "number=text", in table order
  std::unordered_map<int, std::size_t> firstRow_; // number -> first row holding it
  std::vector<std::string> countries_;  // names, index order
  std::vector<std::string> countryCodes_;
  int defaultCountryIndex_ = -1;
  std::function<std::string()> userName_;
};

} // namespace kelvo
