# The LLVM linker when the compiler can use it (scripts/setup installs it): it links the large
# sanitised test programs about three times faster than the default one, which counts when the whole
# suite is built on two cores. Without it the default linker is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld EMBERWALK_HAVE_LLD)
if(EMBERWALK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
