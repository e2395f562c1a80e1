pref("a", -1);sticky_pref("b",'\x41\n\t\\');# c
user_pref("c", false);
