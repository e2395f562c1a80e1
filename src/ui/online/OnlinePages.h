#pragma once
// Registers the online pages: the step and detail frames of the
// deployment page, the secondary window's sign-in, deployment options and
// banner pages, the navigation bar's deployment steps, and what the
// progress page's Stop and Cancel end.

namespace kelvo::ui {

void RegisterOnlinePages();

} // namespace kelvo::ui
