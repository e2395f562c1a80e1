// Placeholder translation unit so the gfx layer exists before its first part.
namespace kelvo::gfx {}
