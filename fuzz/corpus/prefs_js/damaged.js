user_pref("a", "unclosed);
