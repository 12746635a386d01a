# Builds the libFuzzer targets with the rest of the build: they need clang, so they are a project of
# their own (fuzz/CMakeLists.txt), built as an external project into NUVELA_FUZZ_DIR. Sets the
# target fuzzers, or NUVELA_FUZZ_MISSING to say why there are none. A sanitizer build makes none:
# the fuzzers carry AddressSanitizer and UBSan already.
set(NUVELA_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)
find_program(NUVELA_CLANGXX clang++)
if(NUVELA_SANITIZE)
    set(NUVELA_FUZZ_MISSING "a sanitizer build makes no fuzzers")
elseif(NOT NUVELA_CLANGXX)
    set(NUVELA_FUZZ_MISSING "clang++ is not installed (scripts/install-deps installs it)")
else()
    set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/libfuzzer-probe)
    file(WRITE ${probe_dir}/probe.cpp
         "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
    execute_process(COMMAND ${NUVELA_CLANGXX} -fsanitize=fuzzer probe.cpp -o probe WORKING_DIRECTORY ${probe_dir}
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT probe_result EQUAL 0)
        set(NUVELA_FUZZ_MISSING "clang has no libFuzzer here (Debian: libclang-rt-14-dev)")
    endif()
endif()

if(NOT NUVELA_FUZZ_MISSING)
    include(ExternalProject)
    # The password fuzzer loads the password module from the same place relative to it as the programs.
    get_target_property(module_dir nuvela_crypto LIBRARY_OUTPUT_DIRECTORY)
    file(RELATIVE_PATH module_dir ${NUVELA_FUZZ_DIR} ${module_dir})
    # Always handed to the fuzz project's own build, which rebuilds only what changed.
    ExternalProject_Add(fuzzers
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/fuzz
        BINARY_DIR ${NUVELA_FUZZ_DIR}
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${NUVELA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DNUVELA_CRYPTO_MODULE_FROM_PROGRAMS=${module_dir}/$<TARGET_FILE_NAME:nuvela_crypto>
        DEPENDS nuvela_crypto
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
endif()
