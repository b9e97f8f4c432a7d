;;; emacs-long-format.el --- eglot formats a long file  -*- lexical-binding: t -*-
;; Loads the configuration the README shows (ovls.el), writes a generated
;; Orvane file of 10,000 lines out of the house layout (its functions
;; indented with blanks, their blocks on one line: the layout spreads them
;; over twice as many lines), formats it with the configuration's key,
;; prints how long eglot took, and checks that the buffer holds the house
;; layout.
;; Every wait has a deadline; a failure prints what was received and ends
;; Emacs with status 1.
;;   emacs --batch -l emacs-long-format.el <config> <folder>

(load (expand-file-name "editor-checks.el" (file-name-directory load-file-name)) nil t)

(defconst ovt-units 370 "Functions in the file: 27 lines each as written.")

(defconst ovt-edited
  '("/**"
    " * Sums the values of unit NN."
    " */"
    "function computeNN(list, limit) {"
    "  var total = 0, i;"
    "  for (var k = 0; k < limit && k < list.size(); k++) {"
    "    total += list[k] * (k + 1) - (limit >> 1) % 7;"
    "    if (total > LIMITNN) break;"
    "    else if (total < -LIMITNN) { total = -total; }"
    "    else total = total << 1 | 1;"
    "  }"
    "  i = 0;"
    "  while (i < 10) { i++; namesNN.add(\"n\" + i); }"
    "  do { i--; } while (i > 0);"
    "  switch (total % 3) {"
    "    case 0: result.walk(null); break;"
    "    case 1: { print total; break; }"
    "    default: countNN += 1;"
    "  }"
    "  try {"
    "    var text = Json.encode({\"total\": total, \"list\": list});"
    "  } catch (e) {"
    "    log(\"failed: \" + e, 'x');"
    "  }"
    "  return total;"
    "}"
    "")
  "A function as a hand wrote it, NN standing for its number.")

(defconst ovt-layout
  '("/**"
    "* Sums the values of unit NN."
    "*/"
    "function computeNN(list,limit)"
    "{"
    "\tvar total = 0,i;"
    "\tfor (var k = 0; k < limit && k < list.size(); k++)"
    "\t{"
    "\t\ttotal += list[k] * (k + 1) - (limit >> 1) % 7;"
    "\t\tif (total > LIMITNN)"
    "\t\t\tbreak;"
    "\t\telse if (total <  - LIMITNN)"
    "\t\t{"
    "\t\t\ttotal =  - total;"
    "\t\t}"
    "\t\telse"
    "\t\t\ttotal = total << 1 | 1;"
    "\t}"
    ""
    "\ti = 0;"
    "\twhile (i < 10)"
    "\t{"
    "\t\ti++;"
    "\t\tnamesNN.add(\"n\" + i);"
    "\t}"
    ""
    "\tdo "
    "\t{"
    "\t\ti--;"
    "\t} while(i > 0);"
    ""
    "\tswitch (total % 3)"
    "\t{"
    "\t\tcase 0:"
    "\t\t\tresult.walk(null);"
    "\t\tbreak;"
    "\t\tcase 1:"
    "\t\t{"
    "\t\t\tprint total;"
    "\t\t\tbreak;"
    "\t\t}"
    "\t\tdefault:"
    "\t\t\tcountNN += 1;"
    "\t}"
    ""
    "\ttry"
    "\t{"
    "\t\tvar text = Json.encode({\"total\" : total,\"list\" : list});"
    "\t}"
    "\tcatch (e)"
    "\t{"
    "\t\tlog(\"failed: \" + e,'x');"
    "\t}"
    ""
    "\treturn total;"
    "}"
    "")
  "The same function in the house layout.")

(defun ovt-text (lines)
  "The file: the function of LINES once for each number."
  (let ((unit (concat (mapconcat #'identity lines "\n") "\n")))
    (mapconcat (lambda (i) (string-replace "NN" (number-to-string i) unit))
               (number-sequence 1 ovt-units) "")))

(defun ovt-long-format (config folder)
  (load config nil t)
  (require 'eglot)
  (let ((file (expand-file-name "long.ov" folder))
        (coding-system-for-write 'utf-8-unix))
    (write-region (ovt-text ovt-edited) nil file nil 'silent)
    (find-file file))
  ;; eglot-ensure connects after the command that visited the file.
  (run-hooks 'post-command-hook)
  (ovt-wait "no eglot server for long.ov" (lambda () eglot--managed-mode)
            (lambda () (eglot-current-server)))
  (let ((lines (count-lines (point-min) (point-max)))
        (start (float-time)))
    (call-interactively (key-binding (kbd "C-c f")))
    (princ (format "emacs: eglot formatted %d lines in %.1f s\n" lines (- (float-time) start))))
  (let ((expected (ovt-text ovt-layout)))
    (unless (equal (buffer-string) expected)
      ;; The first line that differs, and the lines after it.
      (let ((at (1- (abs (compare-strings (buffer-string) nil nil expected nil nil)))))
        (goto-char (1+ at))
        (ovt-fail "long.ov formatted"
                  (list (line-number-at-pos)
                        (buffer-substring (line-beginning-position) (line-end-position 3))
                        (with-temp-buffer
                          (insert expected)
                          (goto-char (1+ at))
                          (buffer-substring (line-beginning-position) (line-end-position 3))))))))
  (set-buffer-modified-p nil)
  (princ "emacs: the long file formatted as expected\n")
  (kill-emacs 0))

(let ((args command-line-args-left))
  (setq command-line-args-left nil)
  (condition-case err
      (apply #'ovt-long-format args)
    (error (ovt-fail (format "error: %S" err) nil))))
