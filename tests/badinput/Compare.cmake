# Fails with a diff when the table the suite just wrote (NEW) differs from the one in
# docs (OLD), and says how to write it anew.
execute_process(COMMAND diff -u ${OLD} ${NEW} RESULT_VARIABLE differs OUTPUT_VARIABLE diff)
if(differs)
    message(FATAL_ERROR "${diff}\ndocs/bad-input.md is not what the program does now. "
        "If the new outcomes are right, write the table anew:\n"
        "    cmake --build build --target bad-input-table\n"
        "(or copy ${NEW} to ${OLD})")
endif()
