#!/usr/bin/env bash
# Renders the man page and fails on any complaint: groff with all warnings
# (-ww) must write nothing to standard error, mandoc's linter (where it is
# installed) must report nothing from warning level up, and the page must be
# plain ASCII, since groff reads its input as Latin-1.
set -u
page=$1
failed=0

if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page"; then
  echo "non-ASCII or control characters in $page"
  failed=1
fi

errors=$(groff -man -ww -z "$page" 2>&1 > /dev/null)
status=$?
if [ "$status" -ne 0 ] || [ -n "$errors" ]; then
  echo "groff -man -ww -z (status $status):"
  printf '%s\n' "$errors"
  failed=1
fi

if command -v mandoc > /dev/null; then
  if ! lint=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$lint" ]; then
    echo "mandoc -T lint -W warning:"
    printf '%s\n' "$lint"
    failed=1
  fi
fi
exit $failed
