# The viewer is a Windows GUI program: started from the Start menu or
# Explorer it opens its window alone, with no console of its own in front
# of it. Started from a console, it writes its banner there
# (standard_output.cpp attaches to its parent's console). The tracing build
# stays a console program: it is run from a console for its trace, and a
# console waits for it and gets its exit status.
set_target_properties(quorvel PROPERTIES WIN32_EXECUTABLE ON)
