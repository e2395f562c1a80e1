# Writes OUT, a C++ source holding the starter templates listed in
# GALLERY/gallery.txt ("name|title|description" lines): each template's
# design file and preview GIF as byte arrays. Run by the build whenever a
# gallery file changes.
file(STRINGS "${GALLERY}/gallery.txt" lines ENCODING UTF-8)
set(arrays "")
set(rows "")
set(index 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "gallery.txt: not name|title|description: ${line}")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 title)
  list(GET fields 2 description)
  if(NOT name MATCHES "^[a-z0-9-]+$")
    message(FATAL_ERROR "gallery.txt: a name is lower-case letters, digits and '-': ${name}")
  endif()
  foreach(kind kt gif)
    file(READ "${GALLERY}/${name}.${kind}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char k${kind}${index}[] = {${bytes}};\n")
  endforeach()
  foreach(var title description)
    string(REPLACE "\\" "\\\\" ${var} "${${var}}")
    string(REPLACE "\"" "\\\"" ${var} "${${var}}")
  endforeach()
  string(APPEND rows "    {\"${name}\", \"${title}\", \"${description}\", bytes(kkt${index}, sizeof kkt${index}), "
                     "bytes(kgif${index}, sizeof kgif${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from server/gallery by EmbedGallery.cmake; do not edit.\n"
  "#include \"server/Gallery.h\"\n\nnamespace kelvo::server {\nnamespace {\n"
  "std::string_view bytes(const unsigned char *data, std::size_t size) {\n"
  "  return {reinterpret_cast<const char *>(data), size};\n}\n${arrays}} // namespace\n\n"
  "std::span<const GalleryTemplate> StarterTemplates() {\n"
  "  static const GalleryTemplate templates[] = {\n${rows}  };\n"
  "  return templates;\n}\n\n} // namespace kelvo::server\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
