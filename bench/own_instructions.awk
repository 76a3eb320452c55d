# Sums the instructions (Ir) that a callgrind profile attributes to one object
# file, in total and per function, leaving out the inclusive cost of calls.
#   awk -v object=PATH -f bench/own_instructions.awk callgrind.out
# Prints "total<TAB>N", then "FUNCTION<TAB>N" for each function of the object.

# Names are compressed: "(id) name" the first time, "(id)" afterwards.
function expand(text, table,    id) {
    if (match(text, /^\([0-9]+\)/)) {
        id = substr(text, 2, RLENGTH - 2)
        text = substr(text, RLENGTH + 1)
        sub(/^ /, "", text)
        if (text != "") table[id] = text
        return table[id]
    }
    return text
}

/^ob=/ { currentObject = expand(substr($0, 4), objects); next }
/^fn=/ { currentFunction = expand(substr($0, 4), functions); next }
/^cfn=/ { expand(substr($0, 5), functions); next }
/^cob=/ { expand(substr($0, 5), objects); next }
# The line after calls= holds the callee's inclusive cost, not the caller's own.
/^calls=/ { skipNext = 1; next }
/^[0-9+*-]/ {
    if (skipNext) { skipNext = 0; next }
    if (currentObject == object) {
        total += $2
        byFunction[currentFunction] += $2
    }
    next
}
END {
    printf "total\t%d\n", total
    for (name in byFunction) printf "%s\t%d\n", name, byFunction[name]
}
