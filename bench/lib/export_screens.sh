# make_export_screens DIR: 132 screens of a hundred drawing commands each, in
# the modes in turn, and their talpa.cfg, in DIR (made).
make_export_screens() {
  mkdir "$1"
  (
    cd "$1"
    : > talpa.cfg
    i=1
    while [ $i -le 132 ]; do
      n=$(printf 'G%03d' $i)
      {
        printf 'mode%d\r' $(( (i % 4) * 2 ))
        j=0
        while [ $j -lt 25 ]; do
          printf 'O%d\rRF%d %d %d %d\rC%d %d %d\rL0 %d 639 %d\r' \
            $(( (i + j) % 16 )) $(( j * 20 )) $(( j * 10 )) $(( j * 20 + 100 )) $(( j * 10 + 60 )) \
            $(( 320 + j )) $(( 175 - j )) $(( 20 + j * 3 )) $(( j * 13 )) $(( 349 - j * 13 ))
          j=$((j + 1))
        done
        printf 'ti320 20 DEFAULT\rScreen %d\rwe0 100 50 540 300\r' $i
      } > "$n"
      printf '%s\r\n' "$n" >> talpa.cfg
      i=$((i + 1))
    done
  )
}
