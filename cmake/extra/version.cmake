# The version record lives in the platform library and nothing refers to it,
# so the linker would leave its object out of the executable; asking for the
# symbol keeps it in.
target_link_options(kolvane PRIVATE "LINKER:--undefined=kolvane_version_record")
