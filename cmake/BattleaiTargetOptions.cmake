# Compiler settings of the project's own targets. Nothing here leaks into a
# parent project except what a consumer of the library must share: the
# language level and the floating-point contract (see battleai_fp_options).

# The options every target of this project builds with: warnings, the
# floating-point contract and, in a sanitizer build, the sanitizers.
function(battleai_target_options target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    if(BATTLEAI_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s string
    # concatenation (GCC bug 105329); the warning says nothing about this code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(BATTLEAI_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
  battleai_fp_options(${target} PRIVATE)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -fno-fast-math)
  endif()
  battleai_sanitizer_options(${target})
  battleai_pgo_options(${target})
endfunction()

# Profile-guided optimisation (scripts/pgo.sh runs both stages in one build
# folder). "generate": the targets are instrumented and write their profile
# into BATTLEAI_PGO_DIR as they run. "use": they are optimised by it; GCC
# finds each object's profile by the object's path, Clang reads the profile
# merged into BATTLEAI_PGO_DIR/battleai.profdata. Code the profile never ran
# is optimised as usual. Neither changes a result: the same floating-point
# contract holds.
function(battleai_pgo_options target)
  if(BATTLEAI_PGO STREQUAL "")
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(BATTLEAI_PGO STREQUAL "generate")
      set(flags -fprofile-generate -fprofile-update=prefer-atomic "-fprofile-dir=${BATTLEAI_PGO_DIR}")
    else()
      set(flags -fprofile-use -fprofile-partial-training -Wno-missing-profile
                "-fprofile-dir=${BATTLEAI_PGO_DIR}")
      # GCC 12, inlining by the profile at link time, reports false bounds
      # inside libstdc++'s string concatenation, as with -Wrestrict above.
      if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        list(APPEND flags -Wno-stringop-overflow)
      endif()
    endif()
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    if(BATTLEAI_PGO STREQUAL "generate")
      set(flags "-fprofile-generate=${BATTLEAI_PGO_DIR}")
    else()
      set(flags "-fprofile-use=${BATTLEAI_PGO_DIR}/battleai.profdata" -Wno-profile-instr-out-of-date)
    endif()
  else()
    message(FATAL_ERROR "BATTLEAI_PGO needs GCC or Clang")
  endif()
  target_compile_options(${target} PRIVATE ${flags})
  target_link_options(${target} PRIVATE ${flags})
endfunction()

# Results must be bit-exact across clients and the server: no contraction of
# a*b+c into fused multiply-adds (GCC contracts by default in its GNU modes,
# Clang within expressions). MSVC's /fp:precise does not contract on its own
# since Visual Studio 2022 (contraction needs /fp:contract or /fp:fast).
function(battleai_fp_options target scope)
  if(MSVC)
    target_compile_options(${target} ${scope} /fp:precise)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} ${scope} -ffp-contract=off)
  endif()
endfunction()

# Sanitizers of the build tree only; an installed library never carries them.
function(battleai_sanitizer_options target)
  set(flags)
  if(BATTLEAI_SANITIZE)
    if(MSVC)
      target_compile_options(${target} PRIVATE /fsanitize=address)
      return()
    endif()
    # float-cast-overflow: a float-to-integer conversion out of range stops
    # the test (GCC's "undefined" leaves it out; Clang's has it).
    set(flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
              -fno-omit-frame-pointer)
  elseif(BATTLEAI_SANITIZE_THREAD)
    if(MSVC)
      message(FATAL_ERROR "BATTLEAI_SANITIZE_THREAD needs GCC or Clang")
    endif()
    set(flags -fsanitize=thread -fno-omit-frame-pointer)
  endif()
  if(flags)
    target_compile_options(${target} PRIVATE ${flags})
    target_link_options(${target} PRIVATE ${flags})
  endif()
endfunction()
