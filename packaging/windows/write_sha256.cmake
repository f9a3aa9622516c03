# Writes FILE.sha256 beside FILE, in the form "sha256sum -c" reads, so that a
# downloaded installer can be checked (certutil -hashfile FILE SHA256 on
# Windows prints the same digest).
#   cmake -DFILE=<file> -P write_sha256.cmake
file(SHA256 ${FILE} digest)
get_filename_component(name ${FILE} NAME)
file(WRITE ${FILE}.sha256 "${digest}  ${name}\n")
