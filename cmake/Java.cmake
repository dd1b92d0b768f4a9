# The Java bridge (src/java) and the SDK's Android family (src/kestrel/android). They need
# a JDK: its JNI headers and javac to build; libjvm is loaded by the bridge at run time, so nothing
# links against it. The desktop game keeps the Dummy family and needs neither; with
# TORELLO_KESTREL_ANDROID the game installs the Android family at start.

find_package(Java 11 COMPONENTS Development)
# JNI from the same JDK as javac, unless JAVA_HOME names one.
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" javac_path)
  get_filename_component(javac_bin "${javac_path}" DIRECTORY)
  get_filename_component(JAVA_HOME "${javac_bin}" DIRECTORY)
endif()
find_package(JNI COMPONENTS JVM)
if(NOT Java_Development_FOUND OR NOT JNI_FOUND)
  if(TORELLO_KESTREL_ANDROID)
    message(FATAL_ERROR "TORELLO_KESTREL_ANDROID needs a JDK (scripts/install-deps.sh installs one)")
  endif()
  message(WARNING "No JDK found: the Java bridge, the Android family and their tests are left out")
  return()
endif()

set(TORELLO_JAVA_CLASSES_DIR "${CMAKE_BINARY_DIR}/java")

# Compiles every .java file below source_root into output_dir, as the target name. Further
# arguments: the targets of other classes these compile against (made by this function too).
function(torello_add_java_classes name source_root output_dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source_root}/*.java")
  set(stamp "${output_dir}.stamp")
  set(class_path)
  set(depends)
  foreach(other IN LISTS ARGN)
    get_target_property(other_dir ${other} TORELLO_CLASSES_DIR)
    list(APPEND class_path "${other_dir}")
    list(APPEND depends "${other_dir}.stamp")
  endforeach()
  set(class_path_args)
  if(class_path)
    string(REPLACE ";" ":" class_path "${class_path}")
    set(class_path_args -classpath "${class_path}")
  endif()
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${output_dir}"
    COMMAND "${Java_JAVAC_EXECUTABLE}" --release 11 -encoding UTF-8 -Xlint:all -Werror ${class_path_args}
            -d "${output_dir}" ${sources}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${sources} ${depends}
    COMMENT "Compiling the Java classes of ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${stamp}")
  set_target_properties(${name} PROPERTIES TORELLO_CLASSES_DIR "${output_dir}")
  if(ARGN)
    add_dependencies(${name} ${ARGN})
  endif()
endfunction()

# The bridge's own Java classes (the proxies' invocation handler, the messages to the game).
torello_add_java_classes(torello_java_classes "${CMAKE_SOURCE_DIR}/src/java/classes"
                         "${TORELLO_JAVA_CLASSES_DIR}/platform")
# Stand-ins of the native half (com.quillon.kestrel.*, android.os.Bundle, the host activity): the
# bridge tests run against them, and so does a desktop game built with the Android family.
if(TORELLO_BUILD_TESTS OR TORELLO_KESTREL_ANDROID)
  torello_add_java_classes(torello_java_doubles "${CMAKE_SOURCE_DIR}/tests/java/doubles"
                           "${TORELLO_JAVA_CLASSES_DIR}/doubles" torello_java_classes)
endif()

set(java_class_path "${TORELLO_JAVA_CLASSES_DIR}/platform")
if(TORELLO_KESTREL_ANDROID)
  string(APPEND java_class_path ":${TORELLO_JAVA_CLASSES_DIR}/doubles")
endif()

torello_glob(JAVA_BRIDGE_SOURCES src/java)
add_library(torello_java STATIC ${JAVA_BRIDGE_SOURCES})
torello_layer_includes(torello_java java)
target_include_directories(torello_java SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(torello_java PUBLIC torello_engine ${CMAKE_DL_LIBS} PRIVATE torello_warnings)
target_compile_definitions(torello_java PRIVATE
  TORELLO_LIBJVM_PATH="${JAVA_JVM_LIBRARY}" TORELLO_JAVA_CLASS_PATH="${java_class_path}")
add_dependencies(torello_java torello_java_classes)

torello_glob(KESTREL_ANDROID_SOURCES src/kestrel/android)
list(FILTER KESTREL_ANDROID_SOURCES EXCLUDE REGEX "/src/kestrel/android/start/")
add_library(torello_kestrel_android STATIC ${KESTREL_ANDROID_SOURCES})
torello_layer_includes(torello_kestrel_android kestrel/android)
target_link_libraries(torello_kestrel_android PUBLIC torello_kestrel torello_java PRIVATE torello_warnings)

# Objects, not an archive, so that the installer's static initialiser is always linked in.
add_library(torello_kestrel_android_start OBJECT "${CMAKE_SOURCE_DIR}/src/kestrel/android/start/InstallAtStart.cpp")
target_link_libraries(torello_kestrel_android_start PUBLIC torello_kestrel_android PRIVATE torello_warnings)
if(TORELLO_KESTREL_ANDROID)
  add_dependencies(torello_kestrel_android_start torello_java_doubles)
endif()
