# The Debian packages: built from a release build, checked with lintian,
# unpacked and run. Then the library installed from the same build into a
# temporary prefix, with a program of its own built against it by
# find_package and by pkg-config.
set -euo pipefail
bash tests/package/check_package.sh
bash tests/consumer/check_consumer.sh
