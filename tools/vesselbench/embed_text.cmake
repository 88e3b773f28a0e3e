# Writes a C++ source holding a text file as a byte array, so that the program carries
# it with it. Run as: cmake -DOUT=file.cpp -DNAME=SYMBOL -DFILE=text.txt -P embed_text.cmake
# The file becomes `extern const unsigned char SYMBOL[]` (NUL-terminated) and
# `extern const unsigned long SYMBOL_SIZE` (without the NUL).
file(READ ${FILE} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUT}.tmp
  "// Generated from ${FILE} by embed_text.cmake; do not edit.\n"
  "extern const unsigned char ${NAME}[] = {\n  ${bytes}0x00};\n"
  "extern const unsigned long ${NAME}_SIZE = ${size};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
